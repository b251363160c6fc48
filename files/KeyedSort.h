// The keyed sort of a string array: an iterative quicksort over the
// elements from index 0 through an upper index, ordered by the key of each
// element, the text from character position keyStart (from 1) of at most
// keyLength characters, compared as unsigned bytes.
#pragma once

#include <string>
#include <vector>

// Sorts elements 0 through upperIndex in place, exchanging whole elements.
// Needs 0 <= upperIndex < array.size(), keyStart >= 1, keyLength >= 0.
// Not stable: elements with equal keys end up where the partitioning puts
// them.
void keyedSort(std::vector<std::string>& array, int upperIndex, int keyStart, int keyLength);

// The midpoint of lo and hi rounded to the nearest integer, an exact half
// going to the even neighbour.
int roundedMiddle(int lo, int hi);
