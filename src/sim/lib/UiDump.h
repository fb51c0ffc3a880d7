#pragma once
#include "engine/Format.h"

#include <string>

class Engine;

/// Every interface object on view as one line of JSON: its name, its text
/// (a button's is its caption's), whether a finger could press it, and its
/// drawn and touch rectangles; with the canvas's size and the cut-outs'
/// insets and safe rectangle. All in units of the 1080 x 1920 canvas, x and
/// y from its top-left corner, y downwards, as [x,y,w,h] (insets as [l,t,r,b]).
std::string DumpUi(const Engine& engine);
