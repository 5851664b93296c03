# Writes the page's sw.js from its template: the list of files to keep offline and a
# version that is the hash of all their contents, so that any change makes a new worker.
#   cmake -DPAGE=<page dir> -DTEMPLATE=<sw.js.in> -DFILES="<name>;..." -P StampServiceWorker.cmake
set(all "")
set(quoted "\"./\"")
foreach(name ${FILES})
  file(SHA256 ${PAGE}/${name} hash)
  string(APPEND all "${name} ${hash}\n")
  string(APPEND quoted ", \"${name}\"")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 HEXWEST_PAGE_VERSION)
set(HEXWEST_PAGE_FILES "${quoted}")
configure_file(${TEMPLATE} ${PAGE}/sw.js @ONLY)
