// The picture commands: a JPEG, PNG or EPS file placed on the front or the
// inside of the current cover, with its data inside the program.
#pragma once

#include <string>
#include <string_view>

#include "command.h"

// The folder that the files a description names are read from: the folder
// of the file `name`, or empty (the current folder) where the description
// has none of its own: no name, standard input, a device or a pipe.
std::string folder_of_description(std::string_view name);

// The path of the picture file `name`, as a description in `folder` names
// it (see folder_of_description): `name` itself where it is absolute or the
// folder is the current one.
std::string picture_path(std::string_view folder, std::string_view name);

// Reads the file that the data part names, relative to the description's
// folder, tells its format from its contents, and writes the call of the
// command's procedure for the variation with the picture's data behind it:
//   W H {DRAWING} /LeftPicture (NAME)InlineImage
//   <ASCII85 lines>~>
//   % end of picture
// A file that cannot be placed is reported, with the description, its line
// and the file, and nothing is written.
void place_picture(HandlerContext& context, const Command& command, CommandLine& line);
