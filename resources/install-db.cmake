# Makes db/Brenlow.mdb (with its images and media folders) from the blank database when absent.
file(MAKE_DIRECTORY ${STAGE}/db ${STAGE}/db/images ${STAGE}/db/media)
if(NOT EXISTS ${STAGE}/db/Brenlow.mdb)
    file(COPY_FILE ${STAGE}/Blank_Brenlow.mdb ${STAGE}/db/Brenlow.mdb)
endif()
