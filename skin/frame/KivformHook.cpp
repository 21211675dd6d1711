// TkivForm: the hook on the host form's window procedure, and the keys the frame answers application-wide.

#include "skin/frame/Kivform.h"

#include "framework/forms/Forms.h"
#include "skin/theme/Kivpublic.h"

namespace {
constexpr UINT SWP_RECALC_FRAME = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED;

WPARAM HandleParam(HWND Wnd) { return reinterpret_cast<WPARAM>(Wnd); }

TCustomForm *MainForm()
{
    TApplication *App = TApplicationRef::Peek();
    return App ? App->MainForm() : nullptr;
}

HWND MDIClientOfMainForm()
{
    TCustomForm *Main = MainForm();
    return Main ? Main->ClientHandle() : nullptr;
}

int MDIChildCount()
{
    int Count = 0;
    for (int I = 0; I < Screen->CustomFormCount(); ++I)
        if (Screen->CustomForms(I)->FormStyle() == fsMDIChild)
            ++Count;
    return Count;
}
} // namespace

void TkivForm::NewParentWndProc(TMessage &Message)
{
    // Tearing down: the frame acts on nothing, but the form it leaves keeps its messages.
    if (FTearDown) {
        if (FOldWndProc)
            FOldWndProc(Message);
        return;
    }
    if (Message.Msg == WM_NCCALCSIZE && Message.WParam != 0)
        CalcFrameRect(Message);
    if (Message.Msg == MSG_SIDE_BORDER_WIDTH) {
        Message.Result = SideBorderWidth();
        return;
    }
    if (Message.Msg != WM_NCPAINT) {
        FOldWndProc(Message);
        if (FTearDown)
            return;
    }
    switch (Message.Msg) {
    case WM_MDIACTIVATE: MDIActivate(Message); break;
    case WM_KEYDOWN: ProcessKeyPress(Message); break;
    case WM_SHOWWINDOW: FHostForm->SetMenu(nullptr); break;
    case WM_DESTROY:
        if (GetMDIChild())
            MDIChildDestroyed();
        break;
    case WM_ACTIVATE: FTitleBar->SetActive(TWMActivate{Message}.Active() != 0); break;
    case WM_NCPAINT:
        if (HostMinimized())
            FOldWndProc(Message);
        else
            PaintFormBorder();
        break;
    case CM_RECREATEWND:
    case CN_BASE + WM_PARENTNOTIFY:
    case CM_FLOAT: ReAssign(); break;
    case WM_SIZE: HostSized(); break;
    default: break;
    }
}

// The sides lose the side picture's width but two pixels, the bottom the bottom picture's height but two;
// the top keeps the whole window rectangle for the saved procedure to take the dialog frame off.
void TkivForm::CalcFrameRect(TMessage &Message)
{
    NCCALCSIZE_PARAMS *Params = TWMNCCalcSize{Message}.CalcSize_Params();
    if (!Params || !Params->lppos)
        return;
    const WINDOWPOS &P = *Params->lppos;
    RECT &R0 = Params->rgrc[0];
    const int SW = SideBorderWidth();
    R0.Top = P.y;
    if (FSideBorder) {
        R0.Left = P.x + SW - 2;
        R0.Right = P.x + P.cx - SW + 2;
    } else {
        R0.Left = P.x;
        R0.Right = P.x + P.cx;
    }
    R0.Bottom = P.y + P.cy - FBottomBorderHeight + 2;
}

void TkivForm::MDIActivate(TMessage &Message)
{
    const HWND Host = FHostForm->Handle();
    if (reinterpret_cast<HWND>(Message.LParam) == Host) {
        SendMessage(MDIClientOfMainForm(), WM_MDIREFRESHMENU, HandleParam(Host), 0);
        FTitleBar->SetActive(true);
    } else {
        FTitleBar->SetActive(false);
    }
}

void TkivForm::MDIChildDestroyed()
{
    if (!TApplicationRef::Peek())
        return;
    const HWND Host = FHostForm->Handle();
    if (MDIChildCount() == 1)
        SendMessage(MDIClientOfMainForm(), WM_MDIREFRESHMENU, HandleParam(Host), 0);
    if (HostMaximized())
        SendMessage(MDIClientOfMainForm(), WM_MDIRESTORE, HandleParam(Host), 0);
}

void TkivForm::HostSized()
{
    if (HostMaximized() && IsDesigning())
        return;
    if (FStartMaximized)
        SizeStartMaximized();
    if (!FTearDown && HostMaximized() && !GetMDIChild())
        PlaceOnWorkArea();
    if (FTearDown)
        return;
    PaintFormBorder();
    FTitleBar->ProcessMaxBtn();
    if (GetMDIChild())
        SizeMDIChild();
    RegionWindow();
}

// A form that started maximised goes back to its first bounds once restored.
void TkivForm::SizeStartMaximized()
{
    if (!HostMaximized()) {
        PlaceControl(FHostForm, FSavedBounds);
        FStartMaximized = false;
    } else if (g_FormMaxCount == 2) {
        FHostForm->SetWindowState(wsMaximized);
    } else {
        ++g_FormMaxCount;
    }
    g_FormScrolled = true;
}

// The work area, with the frame's sides and top outside it and its bottom row inside.
void TkivForm::PlaceOnWorkArea()
{
    TRect R = GetWorkAreaRect();
    R.Left -= 4;
    R.Top -= 4;
    R.Right += 4;
    R.Bottom -= 1;
    PlaceControl(FHostForm, R);
}

void TkivForm::SizeMDIChild()
{
    const int TitleHeight = FTitleBar->Height();
    const HWND Host = FHostForm->Handle();
    if (HostMaximized()) {
        SetTitleBarVisible(false);
        if (!g_FormScrolled) {
            ScrollBy(0, 3 - TitleHeight);
            g_FormScrolled = true;
            SendMessage(MDIClientOfMainForm(), WM_MDIMAXIMIZE, HandleParam(Host), 0);
        }
    } else {
        SetTitleBarVisible(true);
        if (g_FormScrolled) {
            ScrollBy(0, TitleHeight - 3);
            g_FormScrolled = false;
            FTitleBar->ProcessMaxBtn();
            SendMessage(MDIClientOfMainForm(), WM_MDIRESTORE, 0, 0);
        }
    }
}

void TkivForm::ReAssign()
{
    if (!FHostForm)
        return;
    const HWND Wnd = FHostForm->Handle();
    const LONG_PTR Style = GetWindowLong(Wnd, GWL_STYLE);
    if (!(Style & WS_CAPTION))
        return;
    SetWindowLong(Wnd, GWL_STYLE, Style & ~LONG_PTR(WS_CAPTION));
    SetWindowPos(Wnd, nullptr, 0, 0, 0, 0, SWP_RECALC_FRAME);
}

// ---- keys -------------------------------------------------------------------------------------------------

void TkivForm::ProcessKeyPress(TMessage &Message)
{
    if (FTearDown)
        return;
    TWMKey Key{Message};
    Message.Result = FHostForm && FormHasFocus(FHostForm) && FHostForm->Active() && FMenu && FMenu->IsShortCut(Key);
}

// The window menu opens from the character message of Alt+Space, the one the platform's own window menu
// answers, and only once however many frames listen; a key another listener took stays taken. Every frame
// hears every key, so only the frame of the window the key was pressed in answers: another window's menu
// would act on the wrong window.
void TkivForm::OnApplicationMessage(MSG &Msg, bool &Handled)
{
    if (FTearDown || !FTitleBar)
        return;
    if (Msg.message == WM_SYSCHAR && LOWORD(Msg.wParam) == VK_SPACE) {
        const HWND Host = FHostForm->Handle();
        if (Handled || (Msg.hwnd != Host && !IsChild(Host, Msg.hwnd)))
            return;
        FTitleBar->TitleMenu()->Popup(FHostForm->Left(), FHostForm->Top() + FTitleBar->Height());
        Handled = true;
    } else if (Msg.message == WM_KEYDOWN) {
        TMessage Message{Msg.message, Msg.wParam, Msg.lParam, 0};
        ProcessKeyPress(Message);
        Handled = Handled || Message.Result != 0;
    }
}
