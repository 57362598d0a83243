#pragma once

#include <QString>

// How far an import has come, for a progress bar. Called often; the receiver decides how often to repaint.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    virtual void progress(int percent, const QString &stage) = 0;
};
