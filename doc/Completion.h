// The bash completion of tintshow, made from the option table and the
// dialects: the long and short options, values of the options that take a
// directory, a file or a dialect, and display files of every dialect (and
// directories) for the operands. A word that is quoted or holds a DOS
// wildcard is left alone: the program expands it.
#pragma once

#include <string>

std::string bashCompletion();
