#pragma once

#include <QString>

// Unpacks a downloaded update archive (zip) into a folder of its own. The archive is not trusted
// yet: an entry with an absolute name or "..", a link that points outside the folder and anything
// but files, folders and links refuse the whole archive, and nothing is written outside the folder.
namespace ArchiveUnpacker {

// False when the archive can't be read or is refused; what was unpacked before stays.
bool unpack(const QString &archive, const QString &folder);

} // namespace ArchiveUnpacker
