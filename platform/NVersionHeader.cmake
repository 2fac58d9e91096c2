# Writes the version header with today's date; the file is replaced only when its text changes,
# so an unchanged date rebuilds nothing.
string(TIMESTAMP QVN_BUILD_YEAR "%Y" UTC)
string(TIMESTAMP QVN_BUILD_MONTH "%m" UTC)
string(TIMESTAMP QVN_BUILD_DAY "%d" UTC)
math(EXPR QVN_BUILD_MONTH "${QVN_BUILD_MONTH}")
math(EXPR QVN_BUILD_DAY "${QVN_BUILD_DAY}")
configure_file(${VERSION_IN} ${VERSION_OUT}.new @ONLY)
file(COPY_FILE ${VERSION_OUT}.new ${VERSION_OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${VERSION_OUT}.new)
