// SPDX-FileCopyrightText: 2026 TelvoranLAB
//
// SPDX-License-Identifier: GPL-2.0-or-later

#include "import/Canon.h"

#include <versificationmgr.h>

#include <QByteArray>

namespace import {

// The canon in its order, Genesis at index 0 to Revelation at index 65. Each entry holds an OSIS
// id, a USFM code and an English name. These indices are the canon indices used by BookNames, and
// namesFromFile takes line i of a names file as the name of entry i.
const std::array<CanonBook, canonBookCount> canonBooks = {{
    CanonBook{"Gen", "GEN", "Genesis"},
    CanonBook{"Exod", "EXO", "Exodus"},
    CanonBook{"Lev", "LEV", "Leviticus"},
    CanonBook{"Num", "NUM", "Numbers"},
    CanonBook{"Deut", "DEU", "Deuteronomy"},
    CanonBook{"Josh", "JOS", "Joshua"},
    CanonBook{"Judg", "JDG", "Judges"},
    CanonBook{"Ruth", "RUT", "Ruth"},
    CanonBook{"1Sam", "1SA", "I Samuel"},
    CanonBook{"2Sam", "2SA", "II Samuel"},
    CanonBook{"1Kgs", "1KI", "I Kings"},
    CanonBook{"2Kgs", "2KI", "II Kings"},
    CanonBook{"1Chr", "1CH", "I Chronicles"},
    CanonBook{"2Chr", "2CH", "II Chronicles"},
    CanonBook{"Ezra", "EZR", "Ezra"},
    CanonBook{"Neh", "NEH", "Nehemiah"},
    CanonBook{"Esth", "EST", "Esther"},
    CanonBook{"Job", "JOB", "Job"},
    CanonBook{"Ps", "PSA", "Psalms"},
    CanonBook{"Prov", "PRO", "Proverbs"},
    CanonBook{"Eccl", "ECC", "Ecclesiastes"},
    CanonBook{"Song", "SNG", "Song of Solomon"},
    CanonBook{"Isa", "ISA", "Isaiah"},
    CanonBook{"Jer", "JER", "Jeremiah"},
    CanonBook{"Lam", "LAM", "Lamentations"},
    CanonBook{"Ezek", "EZK", "Ezekiel"},
    CanonBook{"Dan", "DAN", "Daniel"},
    CanonBook{"Hos", "HOS", "Hosea"},
    CanonBook{"Joel", "JOL", "Joel"},
    CanonBook{"Amos", "AMO", "Amos"},
    CanonBook{"Obad", "OBA", "Obadiah"},
    CanonBook{"Jonah", "JON", "Jonah"},
    CanonBook{"Mic", "MIC", "Micah"},
    CanonBook{"Nah", "NAM", "Nahum"},
    CanonBook{"Hab", "HAB", "Habakkuk"},
    CanonBook{"Zeph", "ZEP", "Zephaniah"},
    CanonBook{"Hag", "HAG", "Haggai"},
    CanonBook{"Zech", "ZEC", "Zechariah"},
    CanonBook{"Mal", "MAL", "Malachi"},
    CanonBook{"Matt", "MAT", "Matthew"},
    CanonBook{"Mark", "MRK", "Mark"},
    CanonBook{"Luke", "LUK", "Luke"},
    CanonBook{"John", "JHN", "John"},
    CanonBook{"Acts", "ACT", "Acts"},
    CanonBook{"Rom", "ROM", "Romans"},
    CanonBook{"1Cor", "1CO", "I Corinthians"},
    CanonBook{"2Cor", "2CO", "II Corinthians"},
    CanonBook{"Gal", "GAL", "Galatians"},
    CanonBook{"Eph", "EPH", "Ephesians"},
    CanonBook{"Phil", "PHP", "Philippians"},
    CanonBook{"Col", "COL", "Colossians"},
    CanonBook{"1Thess", "1TH", "I Thessalonians"},
    CanonBook{"2Thess", "2TH", "II Thessalonians"},
    CanonBook{"1Tim", "1TI", "I Timothy"},
    CanonBook{"2Tim", "2TI", "II Timothy"},
    CanonBook{"Titus", "TIT", "Titus"},
    CanonBook{"Phlm", "PHM", "Philemon"},
    CanonBook{"Heb", "HEB", "Hebrews"},
    CanonBook{"Jas", "JAS", "James"},
    CanonBook{"1Pet", "1PE", "I Peter"},
    CanonBook{"2Pet", "2PE", "II Peter"},
    CanonBook{"1John", "1JN", "I John"},
    CanonBook{"2John", "2JN", "II John"},
    CanonBook{"3John", "3JN", "III John"},
    CanonBook{"Jude", "JUD", "Jude"},
    CanonBook{"Rev", "REV", "Revelation of John"},
}};

// A linear scan comparing OSIS ids exactly and case-sensitively, giving -1 when none matches. For
// example, "Matt" gives 39, while "matt" gives -1.
int canonIndexOfOsisId(QStringView osisId)
{
    for (int i = 0; i < canonBookCount; ++i)
        if (osisId == QLatin1String(canonBooks[i].osisId))
            return i;
    return -1;
}

// The same scan, but USFM codes are compared without regard to case, so "gen" and "GEN" both give
// 0.
int canonIndexOfUsfmCode(QStringView code)
{
    for (int i = 0; i < canonBookCount; ++i)
        if (code.compare(QLatin1String(canonBooks[i].usfmCode), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Books of the 66 are accepted without asking SWORD. Any other id counts as known when some
// versification system that SWORD has lists it by that OSIS name.
bool isKnownOsisBook(QStringView osisId)
{
    if (canonIndexOfOsisId(osisId) >= 0)
        return true;
    // SWORD takes C strings, so the id is converted to UTF-8 once, and the copy lives through the
    // whole loop.
    const QByteArray name = osisId.toUtf8();
    sword::VersificationMgr* systems = sword::VersificationMgr::getSystemVersificationMgr();
    for (const sword::SWBuf& systemName : systems->getVersificationSystems()) {
        const sword::VersificationMgr::System* system = systems->getVersificationSystem(systemName.c_str());
        // A system that cannot be fetched is skipped, and only a book number of zero or more
        // counts as found.
        if (system && system->getBookNumberByOSISName(name.constData()) >= 0)
            return true;
    }
    return false;
}

} // namespace import
