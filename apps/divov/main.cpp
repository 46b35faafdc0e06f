// The stand-alone program an export makes: this stub followed by a resource
// container. It unpacks the entries into a private folder, each with the mode
// it carries, runs the packed program on the packed macro without the editor,
// passes on its exit status and removes the folder. A file of the macro's
// that the run changed is kept beside the exported program first, and said.
// Nothing here waits for a person: faults go to the standard error and end
// the stub with status 2.
#include "platform/Container.h"
#include "platform/Cp1252Table.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStubFailed = 2;
const char* const kProgramEntry = "\\ORVANEL.EXE";

struct Failure {
    std::string what;
};

// Closes a descriptor at the end of its scope.
struct Closer {
    int fd;
    ~Closer() {
        if (fd >= 0) close(fd);
    }
};

std::string systemError(const std::string& what) { return what + " : " + std::strerror(errno); }

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string upperAscii(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

// The entry's path below the folder, in UTF-8 with "/" between its parts.
// An entry names a file below the container's root: one leading "\" at most,
// no drive, no "/" root, no empty, "." or ".." part.
std::string relativePath(const std::string& name) {
    std::string path;
    for (char b : name) {
        const auto u = static_cast<unsigned char>(b);
        if (b == '\\') path += '/';
        else if (u >= 0x80 && u <= 0x9F) appendUtf8(path, platform::kCp1252High[u - 0x80]);
        else appendUtf8(path, u);
    }
    const auto refused = [&name](const char* why) { return Failure{"entrée refusée (" + std::string(why) + ") : " + name}; };
    if (!name.empty() && name[0] == '/') throw refused("chemin absolu");
    if (name.size() > 1 && name[1] == ':') throw refused("chemin absolu");
    if (!path.empty() && path[0] == '/') path.erase(0, 1);
    size_t start = 0;
    while (true) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") throw refused("nom vide ou remontant");
        if (end == path.size()) break;
        start = end + 1;
    }
    return path;
}

void makeParents(const std::string& root, const std::string& path) {
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = root + "/" + path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) throw Failure{systemError(folder)};
        struct stat st {};
        if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) throw Failure{"dossier impossible : " + folder};
    }
}

void writeAll(int fd, const unsigned char* data, size_t size, const std::string& file) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Failure{systemError(file)};
        data += n;
        size -= size_t(n);
    }
}

// Takes the inflated bytes of an entry in turn; false stops the inflation.
using Sink = std::function<bool(const unsigned char*, size_t)>;

// Inflates one entry into sink, which must take it whole and of the stored
// size; false when the sink stopped it.
bool inflateEntry(int container, const container::Entry& e, const Sink& sink) {
    const int64_t expected = e.header.uncompressedSize;
    if (e.header.compressedSize == 0) {
        if (expected != 0) throw Failure{"entrée sans données : " + e.header.name};
        return true;
    }
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw Failure{"zlib indisponible"};
    struct Ender {
        z_stream* z;
        ~Ender() { inflateEnd(z); }
    } ender{&z};
    std::vector<unsigned char> in(1 << 16), buffer(1 << 16);
    int64_t left = e.header.compressedSize, position = e.dataPosition, written = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0) break;
            const ssize_t n = pread(container, in.data(), size_t(std::min<int64_t>(left, int64_t(in.size()))), position);
            if (n <= 0) throw Failure{systemError("lecture du conteneur")};
            left -= n;
            position += n;
            z.next_in = in.data();
            z.avail_in = uInt(n);
        }
        z.next_out = buffer.data();
        z.avail_out = uInt(buffer.size());
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) throw Failure{"données endommagées : " + e.header.name};
        const size_t produced = buffer.size() - z.avail_out;
        written += int64_t(produced);
        if (written > expected) throw Failure{"taille inattendue : " + e.header.name};
        if (!sink(buffer.data(), produced)) return false;
    }
    if (status != Z_STREAM_END || written != expected || left != 0 || z.avail_in != 0)
        throw Failure{"données endommagées : " + e.header.name};
    return true;
}

// The entry written into its new file, with that mode.
void unpackEntry(int container, const container::Entry& e, const std::string& file, mode_t mode) {
    const int out = open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (out < 0) throw Failure{systemError(file)};
    const Closer closing{out};
    inflateEntry(container, e, [&](const unsigned char* data, size_t size) {
        writeAll(out, data, size, file);
        return true;
    });
    if (fsync(out) != 0) throw Failure{systemError(file)};
}

// The file no longer holds the bytes of its entry; one gone (moved or
// deleted by the macro) has nothing to keep, one that cannot be read is
// taken as changed.
bool changed(int container, const container::Entry& e, const std::string& file) {
    const int fd = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno != ENOENT;
    const Closer closing{fd};
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != e.header.uncompressedSize) return true;
    std::vector<unsigned char> mine(1 << 16);
    try {
        return !inflateEntry(container, e, [&](const unsigned char* data, size_t size) {
            while (size > 0) {
                const ssize_t n = read(fd, mine.data(), std::min(size, mine.size()));
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0 || std::memcmp(mine.data(), data, size_t(n)) != 0) return false;
                data += n;
                size -= size_t(n);
            }
            return true;
        });
    } catch (const Failure&) {
        return true;
    }
}

// The folder of this program, where changed files are kept.
std::string ownFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) throw Failure{systemError("/proc/self/exe")};
    const std::string self(path, size_t(n));
    return self.substr(0, self.rfind('/') + 1);
}

// Copies file into folder under its name, or "name (2).ext" and on when a
// file has it (nothing is replaced); the copy's path.
std::string keepIn(const std::string& folder, const std::string& file) {
    const int in = open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    const Closer closing{in};
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0) throw Failure{systemError(file)};
    if (!S_ISREG(st.st_mode)) throw Failure{"ce n'est plus un fichier ordinaire"};
    const std::string name = file.substr(file.rfind('/') + 1);
    const size_t dot = name.rfind('.');
    const size_t cut = dot == std::string::npos || dot == 0 ? name.size() : dot;
    std::string target;
    int out = -1;
    for (int n = 1; out < 0 && n < 1000; ++n) {
        target = folder + (n == 1 ? name : name.substr(0, cut) + " (" + std::to_string(n) + ")" + name.substr(cut));
        out = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, st.st_mode & 0777);
        if (out < 0 && errno != EEXIST) throw Failure{systemError(target)};
    }
    if (out < 0) throw Failure{"aucun nom libre pour " + name + " dans " + folder};
    const Closer closingCopy{out};
    try {
        std::vector<unsigned char> buffer(1 << 16);
        for (ssize_t n; (n = read(in, buffer.data(), buffer.size())) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw Failure{systemError(file)};
            writeAll(out, buffer.data(), size_t(n), target);
        }
        if (fsync(out) != 0) throw Failure{systemError(target)};
    } catch (const Failure&) {
        unlink(target.c_str());  // a part of it is no copy
        throw;
    }
    return target;
}

int removeOne(const char* path, const struct stat*, int, struct FTW*) { return remove(path) == 0 ? 0 : -1; }

void removeFolder(const std::string& folder) { nftw(folder.c_str(), removeOne, 16, FTW_DEPTH | FTW_PHYS); }

volatile pid_t child = 0;
void passOn(int signal) {
    if (child > 0) kill(child, signal);
}

// Runs program with the macro as its one argument; its exit status.
int runPacked(const std::string& program, const std::string& macro) {
    struct sigaction action {};
    action.sa_handler = passOn;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    const pid_t pid = fork();
    if (pid < 0) throw Failure{systemError("fork")};
    if (pid == 0) {
        unsetenv("ORVANEL_HOME");  // the packed program reads the settings packed beside it
        char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(macro.c_str()), nullptr};
        execv(program.c_str(), argv);
        std::fprintf(stderr, "DivOV : %s\n", systemError(program).c_str());
        _exit(127);
    }
    child = pid;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) throw Failure{systemError("waitpid")};
    child = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string temporaryRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// The private folder, and whether it stays: a changed file could not be kept elsewhere.
struct Unpacked {
    std::string folder;
    bool stays = false;
};

// Keeps beside this program each of the macro's files that the run changed;
// what cannot be kept there stays in the folder. Each one is said.
void keepChanged(int self, const std::vector<container::Entry>& files, const std::vector<std::string>& paths,
                 Unpacked& unpacked) {
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string file = unpacked.folder + "/" + paths[i];
        if (!changed(self, files[i], file)) continue;
        try {
            const std::string kept = keepIn(ownFolder(), file);
            std::fprintf(stderr, "DivOV : « %s », modifié par la macro, est gardé sous %s\n", paths[i].c_str(),
                         kept.c_str());
        } catch (const Failure& f) {
            unpacked.stays = true;
            std::fprintf(stderr,
                         "DivOV : « %s », modifié par la macro, n'a pas pu être gardé près du programme (%s) : "
                         "il reste sous %s\n",
                         paths[i].c_str(), f.what.c_str(), file.c_str());
        }
    }
}

int unpackAndRun(Unpacked& unpacked) {
    const int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    if (self < 0) throw Failure{systemError("/proc/self/exe")};
    const Closer closing{self};
    struct stat st {};
    if (fstat(self, &st) != 0) throw Failure{systemError("/proc/self/exe")};
    const container::Contents contents = container::ReadContents(self, st.st_size);
    if (!contents.isContainer) throw Failure{"ce programme ne contient aucune macro exportée"};
    if (!contents.error.empty()) throw Failure{"conteneur endommagé : " + contents.error};
    // Every name is checked before anything is written. The program comes
    // after the macro's files and before the macro.
    const std::vector<container::Entry>& entries = contents.entries;
    std::vector<std::string> paths;
    size_t program = entries.size();
    for (size_t i = 0; i < entries.size(); ++i) {
        paths.push_back(relativePath(entries[i].header.name));
        if (program == entries.size() && upperAscii(entries[i].header.name) == kProgramEntry && i + 1 < entries.size())
            program = i;
    }
    if (program == entries.size()) throw Failure{"le programme ou la macro manque dans le conteneur"};
    std::string pattern = temporaryRoot() + "/orvanel-export-XXXXXX";
    if (!mkdtemp(pattern.data())) throw Failure{systemError(pattern)};
    unpacked.folder = pattern;
    for (size_t i = 0; i < paths.size(); ++i) {
        makeParents(unpacked.folder, paths[i]);
        // An entry without a mode of its own: only the program runs.
        const int mode = container::ModeOf(entries[i].header.attributes);
        unpackEntry(self, entries[i], unpacked.folder + "/" + paths[i],
                    mode >= 0 ? mode_t(mode) | S_IRUSR : i == program ? 0700 : 0600);
    }
    const int status = runPacked(unpacked.folder + "/" + paths[program], unpacked.folder + "/" + paths[program + 1]);
    keepChanged(self, {entries.begin(), entries.begin() + long(program)}, paths, unpacked);
    return unpacked.stays ? kStubFailed : status;
}

}  // namespace

int main() {
    Unpacked unpacked;
    int status = kStubFailed;
    try {
        status = unpackAndRun(unpacked);
    } catch (const Failure& f) {
        std::fprintf(stderr, "DivOV : %s\n", f.what.c_str());
    }
    if (!unpacked.folder.empty() && !unpacked.stays) removeFolder(unpacked.folder);
    return status;
}
