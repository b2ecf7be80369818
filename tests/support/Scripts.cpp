/*
 * Writes a /bin/sh script, closing its stream before chmod makes it executable.
 */
#include "Scripts.h"

#include <sys/stat.h>

#include <fstream>

std::string WriteScript(const std::string& path, const std::string& body) {
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
    return path;
}
