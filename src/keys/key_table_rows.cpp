// A key table's rows for the outputs of many files: each key's binding in
// each shift state, as many keys as its version has.
#include <memory>

#include "binding/row_value.h"
#include "keys/key_table_kind.h"

namespace {

class KeyTableRows final : public RowDecoder {
public:
    void Decode(const FunctionList& functions, FileImage image, int keyCount, std::vector<RowValue>& rows) override {
        DecodeKeyTable(functions, image, keyCount, *keys_);
        rows.resize(static_cast<std::size_t>(keyCount * kShiftStates));
        for (int key = 0; key < keyCount; ++key) {
            for (int shift = 0; shift < kShiftStates; ++shift) {
                RowValue& row = rows[static_cast<std::size_t>(key * kShiftStates + shift)];
                row.form = RowValue::Form::Binding;
                row.binding = keys_->bindings[key][shift];
            }
        }
    }

private:
    std::unique_ptr<KeyTable> keys_ = std::make_unique<KeyTable>();
};

}  // namespace

std::unique_ptr<RowDecoder> KeyTableRowDecoder() { return std::make_unique<KeyTableRows>(); }
