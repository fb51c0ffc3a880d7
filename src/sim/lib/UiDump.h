#pragma once
#include <string>

class Engine;

/// Every interface object on view as one line of JSON: its name, its text
/// (a button's is its caption's) and whether a press would reach it.
std::string DumpUi(const Engine& engine);
