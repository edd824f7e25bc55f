#pragma once
// A patch's ten envelopes by tone (0 upper, 1 lower) and partial (0 or 1): the block each one's
// bytes start in, and the title its graph carries ("U-Tone P-ENV", "L-Tone Partial 2 TVA").
// The pitch envelope is the tone's own; its partial is not asked.

#include "envelope/envelope_shape.h"

#include <QString>

int EnvelopeBlock(EnvelopeKind kind, int tone, int partial);
QString EnvelopeTitle(EnvelopeKind kind, int tone, int partial);
