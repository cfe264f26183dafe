/*
 * Writes the prepender's built-in prologue text, whole, to the given stream.
 */
#include "prologue.h"
#include "prologue_text.h"

void prologue_ps(OutStream& ofp) { ofp.write(kPrependerPrologue); }
