/*
 * Fills the identity from a single stat call, so its fields describe one file even if the path is
 * replaced meanwhile.
 */
#include "SourceIdentity.h"

#include <sys/stat.h>

std::optional<SourceIdentity> IdentityOf(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return SourceIdentity{info.st_dev,         info.st_ino,          info.st_size,
                          info.st_mtim.tv_sec, info.st_mtim.tv_nsec, S_ISREG(info.st_mode)};
}
