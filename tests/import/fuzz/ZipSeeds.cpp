// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

// Writes the zip fuzzer's seeds into the folder named on the command line: small zips of each kind
// the importer reads, and of the kinds it refuses.
#include "ZipMaker.h"

#include <QDir>

#include <cstdio>
#include <exception>
#include <string>

// Takes exactly one argument, the seed folder. Exit status is 2 for a wrong argument count, 1 when
// any zip cannot be made, and 0 once all seven seeds are written.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: zip_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Creates the folder and any missing parents; a folder that already exists is left as it is.
    QDir().mkpath(QString::fromStdString(folder));
    const QByteArray usfm = "\\id GEN\n\\c 1\n\\p\n\\v 1 Pada mulanya Allah menjadikan langit.\n\\v 2 Bumi masih kosong.\n";
    const QByteArray usx = "<usx version=\"3.0\"><book code=\"GEN\" style=\"id\"/><chapter number=\"1\" style=\"c\"/>"
                           "<para style=\"p\"><verse number=\"1\" style=\"v\"/>शुरुआत में परमेश्वर ने आकाश बनाया।</para></usx>";
    const QByteArray metadata = "<DBLMetadata version=\"2.2\"><language><iso>hin</iso><scriptCode>Deva</scriptCode>"
                                "</language><names><name id=\"book-gen\"><short>उत्पत्ति</short></name></names>"
                                "<publications><publication default=\"true\"><structure><content name=\"book-gen\" "
                                "role=\"GEN\" src=\"release/USX_1/GEN.usx\"/></structure></publication></publications>"
                                "</DBLMetadata>";
    const QByteArray zefania
        = "<XMLBIBLE><BIBLEBOOK bnumber=\"1\"><CHAPTER cnumber=\"1\"><VERS vnumber=\"1\">في البداية خلق "
          "الله السماء والأرض.</VERS></CHAPTER></BIBLEBOOK></XMLBIBLE>";
    try {
        // The explicit "WEB/" folder entry comes before the file inside it, so the seed covers
        // folder entries as well as files.
        makeZip(folder + "/usfm.zip", {{"WEB/", {}, ZipItem::Kind::Folder}, {"WEB/02-GEN.usfm", usfm}});
        makeZip(folder + "/usx.zip", {{"GEN.usx", usx}});
        // A metadata.xml whose content entry's src names the USX file stored beside it at that
        // same path.
        makeZip(folder + "/dbl.zip", {{"metadata.xml", metadata}, {"release/USX_1/GEN.usx", usx}});
        makeZip(folder + "/zefania.zip", {{"SF_ARB.xml", zefania}});
        // The two refused kinds: an entry name that climbs out of the extraction folder with
        // "../", and a symlink entry whose content is its target path.
        makeZip(folder + "/climbs.zip", {{"../GEN.usfm", usfm}});
        makeZip(folder + "/link.zip", {{"GEN.usfm", "/etc/passwd", ZipItem::Kind::Symlink}});
        // Laid out as a SWORD module: a conf under mods.d whose DataPath names the folder that
        // holds the sixteen zero bytes stored as "ot".
        makeZip(folder + "/module.zip", {{"mods.d/tiny.conf", "[Tiny]\nDataPath=./modules/texts/rawtext/tiny/\n"},
                                         {"modules/texts/rawtext/tiny/ot", QByteArray(16, '\0')}});
    } catch (const std::exception& e) {
        // Any exception from makeZip ends the run with its message and status 1; seeds written
        // before it stay on disk.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
