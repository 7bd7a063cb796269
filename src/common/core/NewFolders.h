#pragma once

#include <QString>
#include <QStringList>

// The folders made on the way to a folder, so that a step given up leaves none of them behind.
class NewFolders {
  public:
    // Makes `path` and every missing folder above it; false when one of them cannot be made.
    bool Make(const QString& path);
    // Removes the folders Make made, deepest first, each only while it is empty.
    void RemoveEmpty();

  private:
    QStringList m_made; // in the order made: the deepest last
};
