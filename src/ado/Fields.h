#pragma once

#include "Dispatch.h"

namespace ombrel::ado {

class Field;

// The field collection of a record set's current row.
class Fields : public Dispatch
{
public:
    explicit Fields(Dispatch &reference) : Dispatch(reference) {}

    int getCount() const;
    // A method-style invocation of "Item" with the index (from 0).
    Field getItem(int index);
    void Refresh();
};

} // namespace ombrel::ado
