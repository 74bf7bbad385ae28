# Writes bundle.js: the extraction library's source and our extraction entry inside one
# function, so the library's names stay out of the page's globals, then the reader page's part.
file(READ ${LIBRARY} library)
file(READ ${ENTRY} entry)
file(READ ${READER} reader)
file(WRITE ${OUTPUT} "(function () {\n${library}\n${entry}\n})();\n${reader}\n")
