#pragma once
// A title bar on a plain form, shown off-screen, and the pictures its buttons are cut from.

#include "framework/forms/Forms.h"
#include "skin/frame/Kivtitlebar.h"

#include <gtest/gtest.h>
