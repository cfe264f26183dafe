// The cover prologue writer.
//
// Each program links one of the two texts embedded from sleeve.ps: the
// translator the full cover prologue, the prepender its variant. The writer
// copies the text to the stream unchanged, in one pass; it neither opens,
// flushes nor closes the stream.
#pragma once

#include "stream.h"

void prologue_ps(OutStream& ofp);
