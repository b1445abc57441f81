# Writes OUT, a header defining TARVO_RULES_ID: a hash of every source file that decides what
# a frame of play does. Two builds with different rules announce different identities and
# refuse to play together; builds of the same sources (Debug or Release alike) match. The
# file is rewritten only when the identity changes, so an unchanged build recompiles nothing.
# Usage: cmake -DSOURCE_DIR=... -DOUT=... -P rules_id.cmake
set(dirs app input field actors enemies com modes ui)
set(patterns)
foreach(dir ${dirs})
  list(APPEND patterns ${SOURCE_DIR}/${dir}/*.cpp ${SOURCE_DIR}/${dir}/*.h)
endforeach()
list(APPEND patterns ${SOURCE_DIR}/kit/random.* ${SOURCE_DIR}/net/rollback.*
  ${SOURCE_DIR}/net/protocol.*)
file(GLOB files RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT files)
set(listing "")
foreach(file ${files})
  file(SHA256 ${SOURCE_DIR}/${file} hash)
  string(APPEND listing "${file} ${hash}\n")
endforeach()
string(SHA256 id "${listing}")
string(SUBSTRING ${id} 0 12 id)
set(content "#define TARVO_RULES_ID \"${id}\"\n")
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL content)
  file(WRITE ${OUT} "${content}")
endif()
