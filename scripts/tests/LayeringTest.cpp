// The layering of the tree as a fact of the build: every include between files and every link
// between targets points down the layers of layering/directions.txt, and no circle closes between
// the folders it names (top folders, and the few below them it ranks apart) or between backend
// features. A folder's tests may use what stands above, as long as
// that closes no circle. Departures not yet mended are listed in the same file, and the list is
// kept exact: a new departure fails, and so does a listed one that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Directions {
    std::map<std::string, int> layer;    // top folder -> its layer, lowest 0
    std::set<std::string> unranked;      // folders that only close no circle
    std::vector<std::string> roots;      // composition roots above the backend features
    std::set<std::string> known;         // departures still to mend, as reported
};

Directions readDirections(const fs::path& file) {
    Directions d;
    std::ifstream in(file);
    std::string line;
    int layer = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        if (!(words >> kind) || kind[0] == '#') continue;
        std::string word;
        if (kind == "layer") {
            while (words >> word) d.layer[word] = layer;
            ++layer;
        } else if (kind == "unranked") {
            while (words >> word) d.unranked.insert(word);
        } else if (kind == "root") {
            while (words >> word) d.roots.push_back(word);
        } else if (kind == "known") {
            d.known.insert(line.substr(line.find("known") + 6));
        }
    }
    return d;
}

struct Edge {
    std::string from;   // file or folder that includes or links
    std::string to;     // file or folder it reaches
    std::string how;    // the include or link, for the report
    bool fromTests;
};

bool isTestPath(const std::string& path) {
    return path.find("/tests/") != std::string::npos || path.find("/testsupport/") != std::string::npos ||
           path.rfind("tests/", 0) == 0 || (path.size() >= 6 && path.compare(path.size() - 6, 6, "/tests") == 0);
}

bool isSource(const fs::path& p) {
    static const std::set<std::string> endings{".h", ".hpp", ".cpp", ".cc", ".c", ".proto"};
    return endings.count(p.extension().string()) > 0;
}

// Every source file of the tree, relative to it; build trees, hidden folders and packages left out.
std::vector<std::string> sourceFiles(const fs::path& root) {
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        if (it->is_directory()) {
            const std::string name = p.filename().string();
            if (name[0] == '.' || name == "node_modules" || fs::exists(p / "CMakeCache.txt")) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && isSource(p)) files.push_back(fs::relative(p, root).generic_string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Where an include names a file of the tree: beside the includer first, then the file whose path
// ends in the name (a generated message header names its schema), nearest to the includer.
class IncludeResolver {
public:
    explicit IncludeResolver(const std::vector<std::string>& files) : files_(files.begin(), files.end()) {
        for (const std::string& f : files) {
            if (fs::path(f).extension() == ".proto") {
                const std::string stem = fs::path(f).stem().string();
                bySuffix_[stem + ".pb.h"].push_back(f);
                bySuffix_[stem + ".grpc.pb.h"].push_back(f);
            }
            bySuffix_[f].push_back(f);
            for (std::size_t at = f.find('/'); at != std::string::npos; at = f.find('/', at + 1))
                bySuffix_[f.substr(at + 1)].push_back(f);
        }
    }

    std::string resolve(const std::string& includer, const std::string& name) const {
        const std::string beside = (fs::path(includer).parent_path() / name).lexically_normal().generic_string();
        if (files_.count(beside)) return beside;
        auto found = bySuffix_.find(name);
        if (found == bySuffix_.end()) return {};
        return *std::max_element(found->second.begin(), found->second.end(), [&](const auto& a, const auto& b) {
            return sharedPrefix(a, includer) < sharedPrefix(b, includer);
        });
    }

private:
    static std::size_t sharedPrefix(const std::string& a, const std::string& b) {
        return std::mismatch(a.begin(), a.begin() + std::min(a.size(), b.size()), b.begin()).first - a.begin();
    }
    std::set<std::string> files_;
    std::map<std::string, std::vector<std::string>> bySuffix_;
};

std::vector<Edge> includeEdges(const fs::path& root) {
    const std::vector<std::string> files = sourceFiles(root);
    const IncludeResolver resolver(files);
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    static const std::regex import(R"(^\s*import\s+"([^"]+)\"\s*;)");
    std::vector<Edge> edges;
    for (const std::string& file : files) {
        std::ifstream in(root / file);
        std::string line;
        const bool proto = fs::path(file).extension() == ".proto";
        while (std::getline(in, line)) {
            std::smatch m;
            if (!std::regex_search(line, m, proto ? import : include)) continue;
            const std::string target = resolver.resolve(file, m[1]);
            if (!target.empty() && target != file) edges.push_back({file, target, "#include \"" + m[1].str() + "\"", isTestPath(file)});
        }
    }
    return edges;
}

struct LinkGraph {
    std::vector<Edge> edges;
    std::set<std::string> libraries;
};

LinkGraph linkEdges(const fs::path& file) {
    LinkGraph graph;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::istringstream split(line);
        for (std::string col; std::getline(split, col, '\t');) cols.push_back(col);
        cols.resize(4);
        if (cols[0].rfind("korvane_", 0) == 0) graph.libraries.insert(cols[0]);
        if (cols[2].empty() || cols[1].empty() || cols[3].empty()) continue;
        graph.edges.push_back({cols[1] + "/", cols[3] + "/", "links " + cols[2] + " (" + cols[0] + ")",
                               isTestPath(cols[1] + "/")});
    }
    return graph;
}

// The folder of the table a path belongs to: the longest one it lies in (or the file it names
// without its ending), else its top folder.
std::string layerFolder(const Directions& d, const std::string& path) {
    std::string best = path.substr(0, path.find('/'));
    auto consider = [&](const std::string& folder) {
        const bool inside = path.rfind(folder + "/", 0) == 0 || path.rfind(folder + ".", 0) == 0;
        if (folder.size() > best.size() && inside) best = folder;
    };
    for (const auto& [folder, _] : d.layer) consider(folder);
    for (const std::string& folder : d.unranked) consider(folder);
    return best;
}

// The backend unit a path belongs to: a composition root, a feature folder, or none.
std::string backendUnit(const Directions& d, const std::string& path) {
    if (path.rfind("backend/", 0) != 0) return {};
    for (const std::string& root : d.roots)
        if (path.rfind(root, 0) == 0) return root;
    const std::size_t end = path.find('/', 8);
    return end == std::string::npos ? std::string() : path.substr(0, end);
}

bool isRoot(const Directions& d, const std::string& unit) {
    return std::find(d.roots.begin(), d.roots.end(), unit) != d.roots.end();
}

using Graph = std::map<std::string, std::set<std::string>>;

// Strongly connected parts of more than one node: each is a circle.
std::vector<std::set<std::string>> circles(const Graph& graph) {
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::set<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        auto out = graph.find(v);
        if (out != graph.end())
            for (const std::string& w : out->second) {
                if (!index.count(w)) {
                    visit(w);
                    low[v] = std::min(low[v], low[w]);
                } else if (onStack.count(w)) {
                    low[v] = std::min(low[v], index[w]);
                }
            }
        if (low[v] != index[v]) return;
        std::set<std::string> part;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            part.insert(w);
        } while (w != v);
        if (part.size() > 1) found.push_back(part);
    };
    for (const auto& [node, _] : graph)
        if (!index.count(node)) visit(node);
    return found;
}

std::string joined(const std::set<std::string>& words) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : " ") + w;
    return out;
}

struct Findings {
    std::map<std::string, std::vector<std::string>> departures;  // departure -> where it is seen
    int circleCount = 0;

    std::size_t count(const std::string& kind) const {
        return std::count_if(departures.begin(), departures.end(),
                             [&](const auto& d) { return d.first.rfind(kind, 0) == 0; });
    }
};

Findings check(const Directions& d, const std::vector<Edge>& edges) {
    Findings f;
    Graph folders, features;
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> seen;
    for (const Edge& e : edges) {
        const std::string where = e.from + ": " + e.how + " -> " + e.to;
        const std::string a = layerFolder(d, e.from), b = layerFolder(d, e.to);
        if (a != b) {
            folders[a].insert(b);
            seen[{a, b}].push_back(where);
            if (!e.fromTests && d.layer.count(a) && d.layer.count(b) && d.layer.at(b) > d.layer.at(a)) {
                f.departures["upward " + a + " -> " + b].push_back(where);
            }
        }
        const std::string ua = backendUnit(d, e.from), ub = backendUnit(d, e.to);
        if (!ua.empty() && !ub.empty() && ua != ub) {
            features[ua].insert(ub);
            seen[{ua, ub}].push_back(where);
            if (!e.fromTests && isRoot(d, ub) && !isRoot(d, ua)) {
                f.departures["upward " + ua + " -> " + ub].push_back(where);
            }
        }
    }
    // Between top folders, the edges of a circle that do not point down are the ones that close it.
    for (const std::set<std::string>& part : circles(folders)) {
        ++f.circleCount;
        for (const std::string& a : part)
            for (const std::string& b : part) {
                const bool down = d.layer.count(a) && d.layer.count(b) && d.layer.at(b) < d.layer.at(a);
                if (a == b || down || !folders[a].count(b)) continue;
                auto& at = f.departures["closes a circle " + a + " -> " + b];
                at.insert(at.end(), seen[{a, b}].begin(), seen[{a, b}].end());
            }
    }
    // Backend features have no order of their own yet: a circle is named by its members.
    for (const std::set<std::string>& part : circles(features)) {
        ++f.circleCount;
        auto& at = f.departures["circle " + joined(part)];
        for (const std::string& a : part)
            for (const std::string& b : part) at.insert(at.end(), seen[{a, b}].begin(), seen[{a, b}].end());
    }
    return f;
}

TEST(Layering, IncludesAndLinksPointDownAndCloseNoCircle) {
    const fs::path source = KORVANE_SOURCE_DIR;
    const Directions d = readDirections(source / "scripts/tests/layering/directions.txt");
    ASSERT_FALSE(d.layer.empty());
    std::vector<Edge> edges = includeEdges(source);
    const LinkGraph links = linkEdges(fs::path(KORVANE_BUILD_DIR) / "layering/links.txt");
    ASSERT_FALSE(links.libraries.empty()) << "no link graph was written at configure time";
    edges.insert(edges.end(), links.edges.begin(), links.edges.end());
    for (const auto& [folder, _] : d.layer) {
        const fs::path p = source / folder;
        const bool named = fs::is_directory(p) || fs::exists(p.string() + ".h") || fs::exists(p.string() + ".cpp");
        EXPECT_TRUE(named) << "no such folder or file: " << folder;
    }

    const Findings f = check(d, edges);
    std::cout << "layering: " << links.libraries.size() << " library targets, " << f.count("upward ")
              << " upward edges, " << f.count("closes a circle ") << " edges closing a circle between top folders, "
              << f.circleCount << " circles, " << d.known.size() << " departures listed\n";
    for (const auto& [departure, where] : f.departures) {
        if (d.known.count(departure)) continue;
        std::string shown;
        for (std::size_t i = 0; i < where.size() && i < 8; ++i) shown += "\n    " + where[i];
        ADD_FAILURE() << "new departure: " << departure << shown;
    }
    for (const std::string& departure : d.known)
        EXPECT_TRUE(f.departures.count(departure)) << "listed but no longer found (take it off the list): " << departure;
}

}  // namespace
