// One value of one row of a file as the many-file outputs show it, and the
// decoding of a kind's files into a value per row (each family's
// RowDecoder, named by its row in the table of kinds).
#pragma once

#include <cstdint>
#include <vector>

#include "binding/binding.h"

// A setting's shown text, a button's position or width, a binding, or the
// cell of a separator; absent where a file has no such row. A text points
// into the file's image or the decoder, valid until the next file.
struct RowValue {
    enum class Form : std::uint8_t { Absent, Text, Number, Binding, Separator };
    Form form = Form::Absent;
    std::int32_t number = 0;
    TextView text = {"", 0};
    Binding binding = {};
};

// Decodes the files of one kind one after another, keeping its working
// space from file to file.
class RowDecoder {
public:
    virtual ~RowDecoder() = default;
    // Decodes `image`, a file whose known version is `version`
    // (KnownVersion), into `rows`: as many as the file has, each given its
    // value (of a row whose form stays, only the members that form reads).
    virtual void Decode(const FunctionList& functions, FileImage image, int version, std::vector<RowValue>& rows) = 0;
};
