# Writes bundle.js: the extraction library's source and our entry inside one function, so the
# library's names stay out of the page's globals.
file(READ ${LIBRARY} library)
file(READ ${ENTRY} entry)
file(WRITE ${OUTPUT} "(function () {\n${library}\n${entry}\n})();\n")
