// Where in a cover description the text of each finding was written.
#pragma once

#include <string>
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
// The translator reads the description by the name `name`, and the
// pictures it names from `folder` (empty: the current folder), as it did
// in the job, so that each picture makes its call here as it did there.
std::vector<long> description_lines(InStream& description, const std::vector<Finding>& findings,
                                    std::string_view name, std::string_view folder);

// `messages`, what the translator named `program` wrote on standard error
// for `description`, read by the name `name` with its pictures in
// `folder`, with "FILE:LINE: " in front of each message about a line of
// it, FILE being `file`; every other line as it stands. A message that
// names the line itself ("inlayer: NAME:LINE: ...") is shown without that
// part, which "FILE:LINE: " says for it.
//
// The translator runs on the description again, into memory, and its
// messages are told apart by the line it was reading when it gave them;
// each line of `messages` takes the line of the first of those, in order,
// that reads the same.
std::string messages_with_lines(InStream& description, std::string_view file,
                                std::string_view program, std::string_view messages,
                                std::string_view name, std::string_view folder);
