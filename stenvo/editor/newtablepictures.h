#pragma once

#include "newtable.h"

#include "imaging/qt/pictureloader.h"

#include <QString>
#include <QStringList>

#include <string>

namespace stenvo {

// The name filters of the new-table dialog's picture chooser: every format the picture
// loader reads, together and one by one.
QStringList pictureNameFilters();

// What the new-table dialog says about a side picture that did not load (`path` is the
// file chosen): not a picture it reads, or larger than a sheet scan.
std::string pictureLoadMessage(const LoadedPicture &picture, const QString &path);

// What the dialog says when its check refuses the pictures: the shape difference of the
// two sides, or the side whose table could not be straightened, turned or found (a white
// page among them).
std::string pictureCheckMessage(const NewTableCheck &check);

} // namespace stenvo
