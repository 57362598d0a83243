#pragma once

#include "QuarterObject.h"

#include <QList>

// The step between the objects pass and the quantities pass: the user sees every object of the quarter, may
// untick "Импорт" and set the placement flags. The window shows the objects dialog; the command line applies
// --exclude. Whatever is left in `objects` on Continue is stored; Cancel ends the import with nothing changed.
class ObjectsReview
{
public:
    enum class Decision { Continue, Cancel };
    virtual ~ObjectsReview() = default;
    virtual Decision review(QList<QuarterObject> &objects) = 0;
};

// Takes the objects as they are.
class AcceptAllObjects : public ObjectsReview
{
public:
    Decision review(QList<QuarterObject> &) override { return Decision::Continue; }
};
