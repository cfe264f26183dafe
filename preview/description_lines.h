// Where in a cover description the text of each finding was written.
#pragma once

#include <vector>

#include "findings.h"
#include "stream.h"

// For each of `findings`, the line of `description` (counted from 1) that
// handed its text to the prologue, or 0 where no line did. The description
// is read as the translator reads it, and each line yields the texts that
// it passes to the prologue as the interpreter holds them, escapes read.
// The k-th finding with a text goes to the k-th line that passes that text.
std::vector<long> description_lines(InStream& description, const std::vector<Finding>& findings);
