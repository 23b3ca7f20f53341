// BrixoConfig: what the library keeps, the player's folders and the programs played.
#include "config/BrixoConfig.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

namespace brixo {

namespace {

// Keeps two groups in the settings store: a numbered list of folders and one play entry per
// program digest. The getters read the store afresh at each call and give an empty result when it
// is not open. The setters write their change and flush it at once, so no saveConfig is needed.
const char* const FoldersGroup = "/LibraryFolders";
const char* const PlaysGroup = "/Plays";

// Capital letters are refused, so one digest cannot have two entries that differ only in case.
bool isSha1(const std::string& text)
{
    if (text.size() != 40)
        return false;
    for (char c : text)
        if (!std::isxdigit(static_cast<unsigned char>(c)) || std::isupper(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// A stored play, "<count> <last>"; false for anything else.
bool parsePlay(const wxString& text, PlayRecord& record)
{
    return std::sscanf(text.utf8_string().c_str(), "%u %" SCNd64, &record.count, &record.last) == 2 &&
           record.count > 0;
}

} // namespace

wxArrayString BrixoConfig::getLibraryFolders()
{
    wxArrayString folders;
    // The first missing number ends the list: with Folder1 and Folder3 stored, only Folder1 is
    // read.
    for (size_t n = 1; config && config->HasEntry(wxString::Format("%s/Folder%zu", FoldersGroup, n)); ++n) {
        const wxString folder = readString(wxString::Format("%s/Folder%zu", FoldersGroup, n));
        if (!folder.empty() && folders.Index(folder) == wxNOT_FOUND)
            folders.Add(folder);
    }
    return folders;
}

void BrixoConfig::setLibraryFolders(const wxArrayString& folders)
{
    if (!config)
        return;
    // Without this, going from three folders to two would leave the old Folder3 to be read again.
    config->DeleteGroup(FoldersGroup);
    for (size_t n = 0; n < folders.size(); ++n)
        config->Write(wxString::Format("%s/Folder%zu", FoldersGroup, n + 1), folders[n]);
    config->Flush();
}

PlayRecords BrixoConfig::getPlays()
{
    PlayRecords plays;
    if (!config || !config->HasGroup(PlaysGroup))
        return plays;
    const wxString oldPath = config->GetPath();
    config->SetPath(PlaysGroup);
    wxString name;
    long index = 0;
    for (bool more = config->GetFirstEntry(name, index); more; more = config->GetNextEntry(name, index)) {
        const std::string sha1 = name.utf8_string();
        PlayRecord record;
        if (isSha1(sha1) && parsePlay(config->Read(name, wxEmptyString), record))
            plays[sha1] = record;
    }
    // Relative keys such as "Keys/..." resolve against the current path, so it must be put back.
    config->SetPath(oldPath);
    return plays;
}

void BrixoConfig::recordPlay(const std::string& sha1, int64_t when)
{
    if (!config || !isSha1(sha1))
        return;
    const wxString key = wxString::Format("%s/%s", PlaysGroup, sha1);
    PlayRecord record;
    // A failed parse may have filled fields already: "0 5" leaves last at 5.
    if (!parsePlay(readString(key), record))
        record = PlayRecord();
    ++record.count;
    record.last = when;
    config->Write(key, wxString::Format("%u %" PRId64, record.count, record.last));
    config->Flush();
}

} // namespace brixo
