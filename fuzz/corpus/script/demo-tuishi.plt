// tuishi.plt: the fifth scenario, "追試の朝", in the fifth message window:
// a wide white frame, one scene pixel in four showing through. The hero
// waits for a make-up exam and tries the questions on the blackboard; the
// way the questions were answered decides the ending.
:START___
Custumup(4)
SetMode( PLAY )
Wait(0050)
// flags2[0] to [2] count the ways of answering: a story played again in
// the same run counts from 0.
FlushFlg2
ChangeMusic( morning.mid )
DrawSw( 1 )
LoadPutBMP( CLASS , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
// The pencil's three faces, for PutBMP below.
LoadBMP( PENCIL , 1 , 0 )
MesWindowCreate( tuishi )
MesWindowCustum( 30 , 352 , 24 , 18 , 30 , 4 , 0 , 4 , 2 )
第五話「追試の朝」

// The school's chime, played to its end under the first page.
WaveOnly( chime.wav )
WaitClick
誰もいない朝の教室。
黒板には「追試　一時間目」とだけ
書いてある。

WaitClick
＠＠＠は一番前の机に座り、
鉛筆を三本並べた。
始まるまで、黒板の練習問題を
解いておこう。

WaitClick
// Three questions, written on the blackboard with g_str. Each answer
// counts one way of answering in flags2: 0 thinking it over, 1 leaving it
// to the pencil, 2 looking out of the window. The list menus count
// nothing (their seventh value, 1), so their labels always end in 0.
DrawSw( 0 )
g_str( 104 , 96 , 問一　「朝」の反対は？ , E0F0E0 , 204020 )
問一。「朝」の反対は？　１．昼　２．夕方　３．夜

MeshMenu(54,390,00FFFF,000000,FFFFFF,000000,1)
    Q1LUCK00 鉛筆を転がして決める
    Q1THNK00 じっくり考える
    Q1DRM_00 窓の外を見る
}
:Q1LUCK10
IncFlag2( 1 )
// The pencil is rolled until it shows the three. The lines between
// LoopTilClick and the brace run again and again; only the jump to the
// label after the brace leaves them.
LoopTilClick
鉛筆を転がした。コロコロ……

WaitClick
RandJump( ROLL__%02d , 1 , 3 )
:ROLL__01
PutBMP(1,280,310,  0,  0, 79, 29)
「１」の面が出た。昼……なんだか違う気がする。
もう一回。

WaitClick
GOTO ROLLMORE
:ROLL__02
PutBMP(1,280,310, 80,  0,159, 29)
「２」の面が出た。夕方……おしいけど、違う。
もう一回。

WaitClick
:ROLLMORE
}
:ROLL__03
PutBMP(1,280,310,160,  0,239, 29)
「３」の面が出た。夜。これだ！

WaitClick
GOTO Q2______
:Q1THNK20
IncFlag2( 0 )
朝の反対は、夜。考えるまでもない。

WaitClick
GOTO Q2______
:Q1DRM_30
IncFlag2( 2 )
窓の外では、雀が三羽鳴いている。
……三羽だから、三番にしておこう。

WaitClick
:Q2______
g_str( 104 , 128 , 問二　「急がば」の続きは？ , E0F0E0 , 204020 )
問二。「急がば」の続きは？　１．回れ　２．走れ　３．寝てろ

MeshMenu(54,390,00FFFF,000000,FFFFFF,000000,1)
    Q2THNK00 じっくり考える
    Q2LUCK00 鉛筆を転がして決める
    Q2DRM_00 窓の外を見る
}
:Q2THNK10
IncFlag2( 0 )
急がば回れ。急ぐときほど、遠回り。
これは自信がある。

WaitClick
GOTO Q3______
:Q2LUCK20
IncFlag2( 1 )
PutBMP(1,280,310,  0,  0, 79, 29)
鉛筆は「１」を出した。回れ。
今日の鉛筆は、調子がいい。

WaitClick
GOTO Q3______
:Q2DRM_30
IncFlag2( 2 )
窓の外を、猫がのんびり歩いていく。
……寝てろ、でいい気がしてきた。

WaitClick
:Q3______
g_str( 104 , 160 , 問三　空が青いのはなぜ？ , E0F0E0 , 204020 )
問三。空が青いのはなぜ？

MeshMenu(54,390,00FFFF,000000,FFFFFF,000000,1)
    Q3DRM_00 窓の外を見る
    Q3THNK00 じっくり考える
    Q3LUCK00 鉛筆を転がして決める
}
:Q3DRM_10
IncFlag2( 2 )
窓の外の空は、本当に青かった。
なぜだろう。しばらく見とれてしまった。

WaitClick
GOTO JUDGE___
:Q3THNK20
IncFlag2( 0 )
光が空気に散らばって、青い光が
いちばん多く目に届くから……だったはず。

WaitClick
GOTO JUDGE___
:Q3LUCK30
IncFlag2( 1 )
PutBMP(1,280,310, 80,  0,159, 29)
鉛筆は「２」を出した。
……この問題に、番号はなかった。

WaitClick
:JUDGE___
// The final judgement (LastJuge, in the fifth scenario only): the way of
// answering that came most often marks flags2[3], [4] or [5]; a tie goes
// to the lower number.
LastJuge
CheckFlg2( 0001 )
    NOTTHNK_
    THINKER_
}
:NOTTHNK_
CheckFlg2( 00001 )
    DREAMER_
    LUCKY___
}
:THINKER_
考えて、考えて、全部の答えがそろった。
まじめな＠＠＠には、追試なんて
こわくない。

WaitClick
GOTO CALENDAR
:LUCKY___
鉛筆まかせでも、なんとかなるものだ。
運のいい＠＠＠には、追試なんて
こわくない。

WaitClick
GOTO CALENDAR
:DREAMER_
窓の外ばかり見ていたら、
答えより先に、空の色を覚えてしまった。

WaitClick
:CALENDAR
それにしても、先生が来ない。
チャイムが鳴っても、誰も来ない。

WaitClick
// The calendar on the wall, drawn with two boxes and a word.
g_boxfill( 574 , 56 , 627 , 127 , F0F0F0 )
g_boxfill( 574 , 56 , 627 , 77 , 3030C0 )
g_str( 585 , 59 , 日曜 , FFFFFF , 202080 )
g_str( 592 , 92 , ７ , 2020C0 , C0C0C0 )
ふと、壁のカレンダーを見た。
今日の日付は、赤い字で書いてある。

WaitClick
SetLookFlag( 0 )
SetEndFlag
答案用紙は、とうとう配られなかった。
今日は日曜日だったのだ。おしまい。

WaitClick
// The bonus part is offered at once too (its menu counts nothing).
おまけ「月曜日」が読めます。

MeshMenu(54,390,00FFFF,000000,FFFFFF,000000,1)
    OMAKE_00 おまけを読む
    TITLE_00 タイトルに戻る
}
:OMAKE_10
GOTO OMAKE___
:TITLE_20
LoadPilot( quill.plt , MMENU___ )

:OMAKE___
Custumup(4)
SetMode( OMAKE )
ChangeMusic( morning.mid )
DrawSw( 1 )
LoadPutBMP( CLASS , 0 , 0 , 640 , 480 , 0 , 0 , 0 , 1 , 1 )
MesWindowCreate( tuishi )
MesWindowCustum( 30 , 352 , 24 , 18 , 30 , 4 , 0 , 4 , 2 )
おまけ「月曜日」

WaitClick
月曜日の追試は、思ったよりやさしかった。
＠＠＠は三本目の鉛筆を使わずに済んだ。

WaitClick
WaveOnly( chime.wav )
チャイムが鳴って、追試はおしまい。
最後に、このゲームを作った人たちを
紹介します。

WaitClick
// The staff roll, started by the script (Readystaff): the names of
// staff.dat roll up while the script waits, one step every 30 ms (80 ms
// less than the step period), and the script goes on afterwards.
Wait(0110)
Readystaff
Wait(0050)
これで、五つのお話はすべておしまいです。
遊んでくださって、ありがとうございました。

WaitClick
LoadPilot( quill.plt , MMENU___ )
