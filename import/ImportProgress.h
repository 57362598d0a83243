#pragma once

#include <QString>

// How far an import has come, for a progress bar. Called often; the receiver decides how often to repaint.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    virtual void progress(int percent, const QString &stage) = 0;
    // True once the import is to stop ("Отмена", or the program ends): nothing is written, or it is rolled back.
    virtual bool stopRequested() const { return false; }
};
