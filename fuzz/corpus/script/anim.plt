SetMode( PLAY )
LoadBMP( A , 3 , 0 )
LoadAnime2( A , 10 , 10 , 2 , 1 )
StartKutipaku(3, 40, 40,  0,  0, 15,  7)
StartMepati(3,1, 60, 40,  0,  0, 15,  7)
StartMepati(3,4, 80, 40,  0,  0, 15,  7)
StartMepati(3,2,100, 40,  0,  4, 15,  7)
MesWindowCreate( w )
MesWindowCustum( 0 , 0 , 24 , 14 , 25 , 4 , 0 , 4 , 2 )
A page over the animations

StartAnime(3,  0,  0,  0,  0, 15,  7, 4, 2)
Wait(0400)
KillAnime
LoopAnime( 5 , 5 )
    A
    
    A.BMP
}
StartKutipaku2(3, 40, 40,  0,  0, 15,  7)
EndMepati
EndMepati
EndMepati
WaitClick
KillAnime
