// What --set checks in a toolbar or keypad whose records may overlap one
// another, the header or the macro names.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "edit/edit_field.h"

// What the record walk rests on: the count, the macro list position and
// where each record starts.
std::vector<std::int64_t> PanelLayout(const EditContext& context, FileImage image);

bool IsPanel(FileKind kind);

// Whether the bytes a change wrote (`spans`) are also those of another
// field: in a damaged toolbar or keypad (a record shorter than the fields
// the reports read) a button's width can be the next button's binding.
bool SharesBytes(const EditContext& context, FileImage image, const EditPath& path, const FieldSpans& spans);

// Whether `runs`, the own fields of button `button` (its record less its
// cells), are also the bytes of a field of another button, of one of its
// cells, of the header or of a macro name.
bool RecordSharesBytes(const EditContext& context, FileImage image, int button, std::span<const ByteRun> runs);
