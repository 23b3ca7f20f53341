# Script mode: cmake -DINPUT=... -DOUTPUT=... -DSYMBOL=... -P EmbedFile.cmake
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hex_len)
math(EXPR size "${hex_len} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# one line per 32 bytes keeps the generated file readable for compilers and diff tools
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"// Generated from ${INPUT}; do not edit.\n"
"namespace brixo {\n"
"extern const unsigned char ${SYMBOL}[];\n"
"extern const unsigned int ${SYMBOL}_len;\n"
"alignas(4) const unsigned char ${SYMBOL}[] = {\n${bytes}0x00};\n"
"const unsigned int ${SYMBOL}_len = ${size};\n"
"} // namespace brixo\n")
