// The keyed sort of a string array: an iterative quicksort over the
// elements from index 0 through an upper index, ordered by the key of each
// element, the text from character position keyStart (from 1) of at most
// keyLength characters, compared as unsigned bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sorts elements 0 through upperIndex in place, exchanging whole elements.
// Needs 0 <= upperIndex < array.size(), keyStart >= 1, keyLength >= 0.
// Not stable: elements with equal keys end up where the partitioning puts
// them. The middle-element pivot makes some orders quadratic (two
// interleaved ascending runs, as upper-casing a byte-sorted list of mixed
// case gives); callers that cannot rule such orders out shuffle first.
// When `comparisons` is given, the key comparisons made are added to it.
void keyedSort(std::vector<std::string>& array, int upperIndex, int keyStart, int keyLength,
               std::uint64_t* comparisons = nullptr);

// The midpoint of lo and hi rounded to the nearest integer, an exact half
// going to the even neighbour.
int roundedMiddle(int lo, int hi);
