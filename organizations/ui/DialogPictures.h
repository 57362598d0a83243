#pragma once

#include <QPixmap>

// Pictures of the organization and year dialogs, drawn at run time so the program carries no image files.
namespace DialogPictures {

// The banner at the top of the organization manager.
QPixmap managerBanner(int width, int height);
// A calendar page with a red cross, for the delete-year dialog.
QPixmap deleteYear(int size);

} // namespace DialogPictures
