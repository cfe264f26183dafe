// Where in a cover description the text of each finding was written.
#pragma once

#include <string_view>
#include <vector>

#include "findings.h"
#include "stream.h"

// For each of `findings`, the line of `description` (counted from 1) that
// handed its call's text to the prologue, or 0 where no line did.
//
// The translator runs on the description, and tells of every string
// literal it writes the line it comes from; each literal is one layout call
// of the job, so the n-th literal is call n. A call goes to the line of its
// literal where that literal holds the call's text, as the interpreter
// reads it. Where the description's own PostScript (a user code block, a
// setting) makes calls of its own, the numbers drift apart: a call then
// goes to the literal with its text nearest to where the drift so far puts
// it, after the literal of the call before it, and the drift is taken from
// there.
//
// `name` is the description's file as the user named it: the pictures it
// names are read from its folder, as the translator reads them, so that
// each picture makes its call here as it did in the job.
std::vector<long> description_lines(InStream& description, const std::vector<Finding>& findings,
                                    std::string_view name);
