#pragma once

#include "Dispatch.h"

namespace ombrel::ado {

// One field of the current row.
class Field : public Dispatch
{
public:
    explicit Field(Dispatch &reference) : Dispatch(reference) {}

    QVariant getValue() const;
    QString getName() const;
    int getType() const;
    int getActualSize() const;
};

} // namespace ombrel::ado
