#pragma once

class QIODevice;
class SpreadsheetReader;

// Writes the cells of an open reader as the JSON that `sheet-dump` prints,
//     {"rows": R, "cols": C, "cells": [[row, column, "text"], ...]}
// and a line break: the used range, then every non-empty cell within `maxRows` and
// `maxColumns`, row by row. The text goes out in chunks as it is made, so the memory
// used stays that of the sheet read, however large the output: many cells sharing one
// long string are written many times but escaped once. Returns false when `out`
// refuses a write.
bool writeSheetJson(const SpreadsheetReader &reader, int maxRows, int maxColumns, QIODevice &out);
