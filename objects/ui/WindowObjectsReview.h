#pragma once

#include "ObjectsReview.h"

#include <QPointer>
#include <QWidget>

// The quarterly import's review of the objects of negative impact as the program shows it:
// "Назначение объектов негативного воздействия" over the objects in hand. Its only way out is "Продолжить".
class WindowObjectsReview : public ObjectsReview
{
public:
    explicit WindowObjectsReview(QWidget *parent) : m_parent(parent) {}
    Decision review(QList<QuarterObject> &objects) override;

private:
    QPointer<QWidget> m_parent;
};
