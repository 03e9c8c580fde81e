SetMode( PLAY )
MesWindowCreate( w )
MesWindowCustum( 96 , 368 , 24 , 12 , 25 , 4 , 2 , 4 , 2 )
menu(0000FF,000000,FFFFFF,000000)
     100,100 - 200,131  LEFT____ left
     300,100 - 400,131  GONE____ nowhere
}
:LEFT____
FlgShift( 1 )
MeshMenu( 40,300,0000FF,000000,FFFFFF,000000,0)
    ASK___00 ask
    LOOK__00 look
}
:ASK___10
MeshMenu( 40,300,0,0,0,0,1)
    ASK___00 again
}
:ASK___11
WaitClick
