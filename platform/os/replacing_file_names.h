#pragma once
// The names a replacing file takes beside its target before it replaces it:
// "<folder>/.<name>.<8 random letters and digits>".
#include <string>

std::string FolderOf(const std::string& path);
std::string TemporaryNameFor(const std::string& target);
// Removes the temporaries of earlier writers of the target that died before their rename: files
// of this user named as above that no live writer holds locked (each writer locks its file with
// flock from creation to rename).
void RemoveStaleTemporaries(const std::string& target);
