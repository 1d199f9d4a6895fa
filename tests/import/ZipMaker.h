// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// Zips made in code with libzip, shaped as the published ones are, and the unsafe ones people
// could be sent.

#include <QByteArray>

#include <string>
#include <vector>

struct ZipItem {
    enum class Kind { File, Folder, Symlink };
    std::string name; // as the zip stores it, unchecked
    QByteArray bytes; // a link's target for a link
    Kind kind = Kind::File;
    bool encrypted = false;
};

// Writes `items` as a zip at `path`, deflated; throws std::runtime_error when libzip cannot.
void makeZip(const std::string& path, const std::vector<ZipItem>& items);

// Every file below `folder`, as items named by their path under it after `prefix`.
std::vector<ZipItem> folderItems(const std::string& folder, const std::string& prefix = {});
