# brixo_embed(<out_var> <input file> <symbol>)
# Generates, at build time, a C++ source that holds the bytes of <input file> as
#   extern const unsigned char <symbol>[];  extern const unsigned int <symbol>_len;
# and appends its path to <out_var>, to be added to a target's sources.
set(BRIXO_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFile.cmake)

function(brixo_embed out_var input symbol)
  get_filename_component(input_abs ${input} ABSOLUTE)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${input_abs} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${BRIXO_EMBED_SCRIPT}
    DEPENDS ${input_abs} ${BRIXO_EMBED_SCRIPT}
    COMMENT "Embedding ${input} as ${symbol}"
    VERBATIM)
  set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()

# brixo_embed_folder(<out_var> <folder> <glob> <symbol>)
# Generates, at build time, a C++ source that holds every file of <folder> matching <glob>
# (sorted by name) as
#   struct EmbeddedFile { const char* name; const unsigned char* data; unsigned int size; };
#   extern const EmbeddedFile <symbol>[];  extern const unsigned int <symbol>_count;
# and appends its path to <out_var>. The list of files is read when CMake configures.
set(BRIXO_EMBED_FOLDER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedFolder.cmake)

function(brixo_embed_folder out_var folder glob symbol)
  get_filename_component(folder_abs ${folder} ABSOLUTE)
  file(GLOB inputs CONFIGURE_DEPENDS ${folder_abs}/${glob})
  list(SORT inputs)
  set(output ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -DFOLDER=${folder_abs} -DGLOB=${glob} -DOUTPUT=${output} -DSYMBOL=${symbol}
            -P ${BRIXO_EMBED_FOLDER_SCRIPT}
    DEPENDS ${inputs} ${BRIXO_EMBED_FOLDER_SCRIPT}
    COMMENT "Embedding ${folder}/${glob} as ${symbol}"
    VERBATIM)
  set(${out_var} ${${out_var}} ${output} PARENT_SCOPE)
endfunction()
