#pragma once

// The papers' widget-free core as one include: their arithmetic, their
// layouts and the reads that fill them.
#include "PaperAmounts.h"
#include "PaperLayout.h"
#include "PaperReaders.h"
