/*
 * Searches a label's objects, stopping at the first text object marked as field.
 */
#include "objects/label_data.h"

#include "objects/text_object.h"

bool Tlabeldata::MERGES() const
{
    for (TCtrlObject *o : LAYOUT)
        if (auto *t = dynamic_cast<TTextCtrlObject *>(o); t && t->IsField)
            return true;
    return false;
}
