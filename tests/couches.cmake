# Every include points down the stack: a file may include its own folder's
# headers and those of the folders below it, never those above.
#   cmake -DRACINE=<source folder> -P couches.cmake
set(COUCHES platform core io render ui app)

set(fautes "")
foreach(rang RANGE 0 5)
  list(GET COUCHES ${rang} couche)
  file(GLOB_RECURSE fichiers ${RACINE}/${couche}/*.cpp ${RACINE}/${couche}/*.h)
  foreach(f IN LISTS fichiers)
    file(STRINGS ${f} lignes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[a-z_]+/")
    foreach(l IN LISTS lignes)
      string(REGEX MATCH "\"([a-z_]+)/" _ "${l}")
      list(FIND COUCHES "${CMAKE_MATCH_1}" rang_inclus)
      if(rang_inclus GREATER rang)
        file(RELATIVE_PATH rel ${RACINE} ${f})
        string(STRIP "${l}" l)
        string(APPEND fautes "  ${rel}: ${l}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(fautes)
  string(REPLACE ";" " < " ordre "${COUCHES}")
  message(FATAL_ERROR "Includes pointing up the stack (${ordre}):\n${fautes}")
endif()
message(STATUS "Every include points down the stack.")
