#pragma once

#include <QString>

// What an archive reports while it works. The window adapts it to a progress bar and the status bar;
// the command line and the tests ignore or record it. Every method has an empty default.
class ZLBEvents
{
public:
    // The kind of work a progress report belongs to.
    enum class Stage { Opening, Extracting, Adding, Updating, WritingRegistry, Clear };

    virtual ~ZLBEvents() = default;
    virtual void progress(Stage stage, const QString &text, int percent) { Q_UNUSED(stage) Q_UNUSED(text) Q_UNUSED(percent) }
    // A problem that did not stop a many-file operation (a file left out, a duplicate name).
    virtual void errorLogged(const QString &text) { Q_UNUSED(text) }
    virtual void archiveOpened(const QString &fileName) { Q_UNUSED(fileName) }
    // After a member was written out to a file or a stream.
    virtual void fileExtracted(const QString &memberName) { Q_UNUSED(memberName) }
};
