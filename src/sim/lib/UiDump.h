#pragma once
#include <string>

class Engine;

/// `s` as a JSON string literal, quotes included.
std::string JsonString(const std::string& s);

/// Every interface object on view as one line of JSON: its name, its text
/// (a button's is its caption's) and whether a press would reach it.
std::string DumpUi(const Engine& engine);
